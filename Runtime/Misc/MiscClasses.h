#pragma once
// Records the start-up hooks of the classes of home Misc in the class table:
// settings and time managers, delayed calls, text assets, resources and
// asset bundles; installs the sender of components' notifications.
void RegisterMiscClasses();
