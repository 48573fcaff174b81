#pragma once

// Meta types of journals/: the journal number carried by the journal page's combo.
void register_journals_meta_types();
