#pragma once

// Control interface of the "Zoom InOut" stage.
class IZoomInOut
{
public:
    virtual ~IZoomInOut() = default;

    // Magnification of the picture's centre from the next frame on. 1.0 is the picture
    // unchanged; below 1.0 the whole picture is shown reduced and centred on black.
    // False, and the factor kept, for factors outside [kMinZoomFactor, kMaxZoomFactor].
    [[nodiscard]] virtual bool SetZoomFactor(double dFactor) = 0;

    // The factor last set (1.0 on a new stage).
    virtual double GetZoomFactor() const = 0;

    static constexpr double kMinZoomFactor = 0.1;
    static constexpr double kMaxZoomFactor = 16.0;
};
