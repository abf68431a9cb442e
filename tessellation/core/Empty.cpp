// Keeps the target from being empty.
