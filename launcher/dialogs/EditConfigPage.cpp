/*
 * Stands in for the page without making any control: the alias lines that go in through Fill come
 * out the same through Store, and only the selected position can change between the two.
 */
#include "dialogs/EditConfigPage.h"

namespace kvx {
namespace {

// Keeps the alias lines as a working copy and hands them back unchanged.
class AliasListPage final : public EditConfigPage {
 public:
  void Create(HWND, const RECT&, HFONT) override {}
  void ApplyTexts(const TSettingsLanguage&) override {}
  void Show(bool) override {}
  void Fill(const std::vector<std::string>& aliasLines) override { lines_ = aliasLines; }
  void Store(std::vector<std::string>& aliasLines) override { aliasLines = lines_; }
  void Prepare(std::size_t position, std::string&) override {
    position_ = position < lines_.size() ? position : 0;
  }
  std::size_t Position() const override { return position_; }
  bool OnCommand(int, int, HWND) override { return false; }
  bool OnNotify(const NMHDR&, LRESULT&) override { return false; }
  bool OwnsEscape() const override { return false; }
  bool OwnsEnter() const override { return false; }
  void SetPluginStrings(bool) override {}

 private:
  std::vector<std::string> lines_;
  std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<EditConfigPage> CreateAliasListPage() {
  return std::make_unique<AliasListPage>();
}

}  // namespace kvx
