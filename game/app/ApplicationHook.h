// The application-creation hook: the host calls it once, before launching,
// with its environment handle and its activity object (both unused).
#pragma once

extern "C" void brassloCreateApplication(void* env, void* activity);
