#pragma once

// A process-wide service that tests replace: the installed object, else a default one
// made on first use. Backs app_clock(), prompt() and serial_port_enumerator().

template <class Interface, class Default>
class Seam
{
public:
    static Interface &current()
    {
        static Default fallback;
        return installed ? *installed : fallback;
    }
    // Installs p (not owned; nullptr restores the default) and returns the previous one.
    static Interface *install(Interface *p)
    {
        Interface *previous = installed;
        installed = p;
        return previous;
    }

private:
    static inline Interface *installed = nullptr;
};
