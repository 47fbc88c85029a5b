#pragma once
// The typed value control; the other members of the control family come
// along for the controls written against them.
#include <cstdint>
#include <string>

#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "geometry/primitives/KtGePoint.h"

// A bar control bound to a value, with up to three numbers in one field.
class KtCtlData : public KtCtl {
public:
    using KtCtl::KtCtl;

    // Creates the field; false when it cannot.
    virtual bool Init() = 0;
    // Shows the values of the entity being edited.
    virtual void UpdateOnChange() {}
    // The user entered one number, or a point of two or three.
    virtual void ApplyNumber(unsigned long /*event*/, double /*value*/) {}
    virtual void ApplyXYZ(unsigned long /*event*/, const KtGePoint3d& /*point*/) {}
    // The user turned the field's radio button on.
    using KtCtl::ApplyRadio;
    virtual void ApplyRadio(unsigned long /*event*/, int /*state*/) {}
    // Lets the user change the field, or not.
    virtual void OnEnable(bool on) { Enable(on); }

    // A text field, with a check box beside it when the style asks for one:
    // its style bits, flags and text format, the text and the check shown.
    virtual bool CreateString(std::uint32_t style, std::uint32_t flags, std::int32_t format, const std::string& text,
                              int check)
    {
        m_field = Field{};
        m_field.created = true;
        m_field.style = style;
        m_field.flags = flags;
        m_field.numberType = format;
        m_text = text;
        m_check = check ? 1 : 0;
        return true;
    }
    // The user entered a text.
    virtual void ApplyString(unsigned long /*event*/, const std::string& /*text*/) {}
    virtual void SetString(const std::string& text) { m_text = text; }
    const std::string& GetString() const { return m_text; }
    void SetCheck(int state) { m_check = state ? 1 : 0; }
    int GetCheck() const { return m_check; }

    // The number field: its style bits (or'ed into the control's), how many
    // numbers (count flags 0x10 or 0x40 two, 0x20 one, 0x80 three, else one),
    // the number type, the icon beside it and the first numbers.
    virtual bool CreateNumber(std::uint32_t style, std::uint32_t countFlags, std::int32_t numberType,
                              std::int32_t icon, double a, double b, double c, bool flag);
    // A field of one whole number from minimum to maximum, of a number
    // format, with the label text beside it.
    virtual bool CreateInteger(std::uint32_t style, std::uint32_t flags, std::int32_t format, std::int32_t label,
                               int value, int minimum, int maximum)
    {
        m_field = Field{};
        m_field.created = true;
        m_field.style = style;
        m_field.flags = flags;
        m_field.count = 1;
        m_field.numberType = format;
        m_field.integer = true;
        m_field.minimum = minimum;
        m_field.maximum = maximum;
        m_field.values[0] = value;
        SetIcon(label);
        return true;
    }
    // Shows numbers, or a point.
    virtual void SetNumber(double a, double b, double c, bool redraw);
    virtual void SetXYZ(const KtGePoint3d& point);

    // What the field was made with and shows.
    struct Field {
        bool created = false;
        std::uint32_t style = 0;
        int count = 0;
        std::int32_t numberType = 0;
        double values[3] = {0.0, 0.0, 0.0};
        std::uint32_t flags = 0;
        bool integer = false; // CreateInteger's field, within minimum and maximum
        int minimum = 0;
        int maximum = 0;
    };
    const Field& GetField() const { return m_field; }

    // The count of numbers that count flags stand for.
    static int NumberCount(std::uint32_t countFlags);

private:
    Field m_field;
    std::string m_text;
    int m_check = 0;
};
