// The root of the framework's classes: what every event passes as its sender.
#pragma once

namespace framework {

class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
};

} // namespace framework
