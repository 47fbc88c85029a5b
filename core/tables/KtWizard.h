#pragma once
// One method of the new-drawing wizard, the object of a row of the wizard
// table: the command the method runs, the description shown beside the list,
// the animation that plays it (none for most) and the name of the preview
// picture.
#include <string>

#include "core/tables/KtTblObject.h"

class KtWizard : public KtTblObject {
public:
    KtWizard(int command, std::string description, std::string clip, std::string preview)
        : m_command(command), m_description(std::move(description)), m_clip(std::move(clip)),
          m_preview(std::move(preview))
    {
    }

    int Command() const { return m_command; }
    const std::string& Description() const { return m_description; }
    const std::string& Clip() const { return m_clip; }
    const std::string& Preview() const { return m_preview; }

private:
    int m_command;
    std::string m_description;
    std::string m_clip;
    std::string m_preview;
};
