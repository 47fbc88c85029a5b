#pragma once
// The application the drawing-window tests send commands to: the menu
// tests' application, recording every command it is asked to run as
// "id/source".
#include <string>
#include <vector>

#include "core/views/tests/KtMenuTestApp.h"

class CMfcViewTestApp : public KtMenuTestApp {
public:
    long CommandSend(int id, int code, long, unsigned) override
    {
        sent.push_back(std::to_string(id) + "/" + std::to_string(code));
        return 1;
    }
    std::vector<std::string> sent;
};
