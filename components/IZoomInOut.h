#pragma once

// Control interface of the "Zoom InOut" stage. Results are HRESULT-style integers:
// 0 on success, negative on failure.
class IZoomInOut
{
public:
    virtual ~IZoomInOut() = default;

    // Magnification of the picture's centre from the next frame on. 1.0 is the picture
    // unchanged; below 1.0 the whole picture is shown reduced and centred on black.
    // Factors outside [kMinZoomFactor, kMaxZoomFactor] are refused with kZoomInvalidArgument.
    virtual int SetZoomFactor(double dFactor) = 0;

    // The factor last set (1.0 on a new stage); kZoomInvalidPointer when pFactor is null.
    virtual int GetZoomFactor(double* pFactor) = 0;

    static constexpr int kZoomOk = 0;
    static constexpr int kZoomInvalidPointer = static_cast<int>(0x80004003); // E_POINTER
    static constexpr int kZoomInvalidArgument = static_cast<int>(0x80070057); // E_INVALIDARG

    static constexpr double kMinZoomFactor = 0.1;
    static constexpr double kMaxZoomFactor = 16.0;
};
