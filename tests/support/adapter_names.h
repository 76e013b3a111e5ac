#pragma once
// Graphics adapters by their VARNEL_ADAPTER names, so that tests taking an
// adapter as their parameter list and report it by name.

#include <ostream>

#include "platform/graphics_adapter.h"

namespace varnel::platform {

inline void PrintTo(AdapterKind kind, std::ostream* out) {
    switch (kind) {
        case AdapterKind::Vga: *out << "vga"; return;
        case AdapterKind::Ega: *out << "ega"; return;
        case AdapterKind::EgaMono: *out << "egamono"; return;
        case AdapterKind::Cga: *out << "cga"; return;
        case AdapterKind::Hercules: *out << "hercules"; return;
        case AdapterKind::Ega64: *out << "ega64"; return;
    }
}

}  // namespace varnel::platform
