#pragma once
// The planner's golden scene text (data/planner-two-plants.vew) made into a
// small garden for the 3D view's tests: a ground of side 100 (a terrain of
// side 500) with the oak in its middle, 60 wide, and both records showing
// the pictures at the paths given. Without a catalogue object id and with a
// one-letter name a record keeps its own picture, so no catalogue is needed.
#include <string>

namespace solidor::fixtures {

inline std::string PlannerGardenText(std::string text, const std::string& oakPicture, const std::string& rosePicture)
{
    const auto replace = [&text](const std::string& what, const std::string& with) {
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
    };
    replace("Width = 800", "Width = 100");
    replace("Height = 600", "Height = 100");
    replace("C:\\Verdigo\\Images\\oak.png", oakPicture);
    replace("C:\\Verdigo\\Images\\rose.png", rosePicture);
    replace("CenterX = 120\r\nCenterY = 340\r\nWidth = 40\r\nHeight = 38",
        "CenterX = 50\r\nCenterY = 50\r\nWidth = 60\r\nHeight = 60");
    replace("Description = \"Red Oak\"", "Description = \"O\"");
    replace("Description = \"Rose\"", "Description = \"R\"");
    replace("ObjectID = 17", "ObjectID = 0");
    replace("ObjectID = 23", "ObjectID = 0");
    return text;
}

} // namespace solidor::fixtures
