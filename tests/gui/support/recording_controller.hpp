#pragma once

#include <memory>
#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"
#include "controller/halvor_quintet.hpp"
#include "playback/opna_test_support.hpp"
#include "settings/configuration.hpp"

namespace gui_test
{
/// Makes the window's controller over a chip whose model records every register write
/// into `probe` (at the configured output rate, so the audio device can run it).
inline auto recordingControllerFactory(std::shared_ptr<opna_test::ModelProbe> probe)
{
    return [probe](std::weak_ptr<Configuration> config) {
        const auto locked = config.lock();
        auto chip = std::make_unique<chip::OPNA>(
            std::make_unique<opna_test::RecordingYm2608>(probe), opna_test::chipClock,
            static_cast<int>(locked->getSampleRate()), locked->getBufferLength(), opna_test::dramSize,
            std::make_unique<chip::LinearResampler>(), std::make_unique<chip::LinearResampler>());
        return std::make_shared<HalvorQuintet>(config, std::move(chip));
    };
}
}  // namespace gui_test
