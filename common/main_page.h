#pragma once

// Page indices of the main window's page stack. The shell owns the pages; the connection
// panel only names the one to show when a link opens.
enum MainPage { PAGE_METER = 0, PAGE_GROUP_READING = 3, PAGE_MODEM_BOARD = 4, PAGE_LUMO_MODULE = 5 };
