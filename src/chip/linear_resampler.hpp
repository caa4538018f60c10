#pragma once

#include "chip/abstract_resampler.hpp"

namespace chip
{
/// Linear interpolation between neighbouring source samples, no filtering; the
/// position runs on from block to block.
class LinearResampler final : public AbstractResampler
{
public:
    Channels interpolate(ConstChannels src, std::size_t n, std::size_t srcCount) override;
};
}  // namespace chip
