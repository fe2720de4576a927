#pragma once

// Screenshot mode only: the module NalvoPreview and the named routes of its
// pages.
namespace Preview {
void install();
}
