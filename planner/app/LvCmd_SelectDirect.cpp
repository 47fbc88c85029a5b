#include "planner/app/LvCmd_SelectDirect.h"

#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/views/KtMenu.h"
#include "planner/app/LvSelectionMenu.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The rows into the command's own menu; a command without a menu text
// gives no row.
class CommandSink : public LvMenuSink {
public:
    explicit CommandSink(LvCmd_SelectDirect& command) : m_command(command) {}
    void Append(int id, unsigned flags) override
    {
        if (!KtMenuCommandText(id).empty())
            m_command.AppendContextMenu(id, flags);
    }
    void Separator() override { m_command.AppendContextMenu(0, 0); }
    void Popup(const std::string& title, const std::vector<Row>& rows) override
    {
        // A size is shown as the catalogue writes it: an "&" in it ("B&B")
        // is no mnemonic.
        std::vector<KtCmd::ContextItem> items;
        for (const Row& row : rows) {
            std::string text;
            for (const char c : row.text)
                text += c == '&' ? std::string("&&") : std::string(1, c);
            items.push_back(KtCmd::ContextItem{row.id, row.checked ? kLvMenuChecked : 0u, text, {}});
        }
        m_command.AppendContextPopup(title, std::move(items));
    }
    void Remove(int id) override { m_command.DeleteContextMenu(id, 0); }

private:
    LvCmd_SelectDirect& m_command;
};

} // namespace

void LvCmd_SelectDirect::PostAppendContextMenu(unsigned)
{
    auto* drawing = dynamic_cast<LvPlannerDwg*>(GetDwg());
    if (!drawing)
        return;
    CommandSink sink(*this);
    LvAppendSelectionMenu(LvReadSelectionFacts(*drawing), sink, KtApp::LoadStringA(kIdsSelectSize, nullptr));
}
