#pragma once
// Static numeric helpers and named constants of the base library.
class Hv {
public:
    Hv() = delete;
};
