// Replaced by the ini store.
