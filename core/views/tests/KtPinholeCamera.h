#pragma once
// Where an upright pinhole camera puts a world point on a pane: the eye, the
// point looked at, and a lens angle spanning the pane's width, square pixels.
#include <cmath>

struct KtPinholeCamera {
    double eye[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    double lens = 0;
    int width = 0, height = 0;

    // The pane pixel (u right, v down from the pane's top left corner) of
    // world point (x, y, z); false when the point is not in front of the eye.
    bool Project(double x, double y, double z, double& u, double& v) const
    {
        const double f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
        const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
        const double ahead[3] = {f[0] / fl, f[1] / fl, f[2] / fl};
        // Right is ahead x world up (z); up is right x ahead.
        const double rl = std::hypot(ahead[0], ahead[1]);
        const double right[3] = {ahead[1] / rl, -ahead[0] / rl, 0};
        const double up[3] = {right[1] * ahead[2] - right[2] * ahead[1], right[2] * ahead[0] - right[0] * ahead[2],
            right[0] * ahead[1] - right[1] * ahead[0]};
        const double d[3] = {x - eye[0], y - eye[1], z - eye[2]};
        const double cx = d[0] * right[0] + d[1] * right[1] + d[2] * right[2];
        const double cy = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
        const double cz = d[0] * ahead[0] + d[1] * ahead[1] + d[2] * ahead[2];
        if (!(cz > 0))
            return false;
        const double focal = (width / 2.0) / std::tan(lens / 2);
        u = width / 2.0 + focal * cx / cz;
        v = height / 2.0 - focal * cy / cz;
        return true;
    }
};
