#pragma once

// Window geometry given in pixels at 96 DPI, scaled to a monitor's DPI.
struct DpiScale
{
    struct Frame
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Frame &) const = default;
    };

    // Each value is multiplied by dpi / 96 and cut to a whole number.
    static Frame scaled(const Frame &atDefaultDpi, unsigned dpi);
};
