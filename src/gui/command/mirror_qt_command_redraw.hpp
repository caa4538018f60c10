#pragma once

#include <utility>
#include "controller/abstract_command.hpp"

namespace gui_command_impl
{
/// One leaf per CommandId: the id and the redraw behaviour of a mirror become part of
/// its type. Built from the panel (and, for the entry kinds, the position and the
/// second-character flag); everything else comes from `Base`.
template <class Base, CommandId Id, bool RedrawAll>
class MirrorQtCommandRedraw final : public Base
{
public:
    template <class... EntryArguments>
    explicit MirrorQtCommandRedraw(typename Base::PanelType* panel, EntryArguments&&... entry)
        : Base(Id, panel, RedrawAll, std::forward<EntryArguments>(entry)...)
    {}
    ~MirrorQtCommandRedraw() override = default;
};
}  // namespace gui_command_impl
