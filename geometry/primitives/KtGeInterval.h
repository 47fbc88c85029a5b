#pragma once
// A placeholder interval: it takes a tolerance and keeps nothing.

class KtGeInterval {
public:
    explicit KtGeInterval(double tol) { (void)tol; }
    ~KtGeInterval() = default;
};
