// Calls a function of a 32-bit library by hand and reports what the call did to the caller's
// stack pointer: how a 32-bit export removes its arguments, which the compiler's own calls hide
// (a function that restores its frame from the frame pointer survives a wrong convention).
#pragma once

#if defined(__i386__)

#include <cstdint>
#include <vector>

namespace kvx::test {

struct StackCall {
  std::uint32_t result = 0;  // EAX after the call
  // Bytes by which the stack pointer after the call lies above where it stood before the
  // arguments were pushed: 0 when the callee removed them (stdcall), minus their size when it
  // left them to the caller (cdecl).
  std::int32_t moved = 0;
};

// Pushes the arguments from right to left, as both conventions do, and calls `function`; then
// puts the stack pointer back where it was, whatever the callee did.
inline StackCall CallMeasuringStack(const void* function,
                                    const std::vector<std::uint32_t>& arguments) {
  const std::uint32_t* first = arguments.data();
  std::uint32_t count = static_cast<std::uint32_t>(arguments.size());
  StackCall call;
  // EBX holds the function and EDI the stack pointer across the call: both conventions keep
  // them. The loop pushes the last argument first.
  __asm__ volatile(
      "movl %%esp, %%edi\n\t"
      "1:\n\t"
      "testl %%ecx, %%ecx\n\t"
      "jz 2f\n\t"
      "pushl -4(%%esi,%%ecx,4)\n\t"
      "decl %%ecx\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "call *%%ebx\n\t"
      "movl %%esp, %%edx\n\t"
      "subl %%edi, %%edx\n\t"
      "movl %%edi, %%esp\n\t"
      : "=a"(call.result), "=d"(call.moved), "+c"(count)
      : "b"(function), "S"(first)
      : "edi", "memory", "cc");
  return call;
}

}  // namespace kvx::test

#endif
