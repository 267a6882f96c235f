// An empty translation unit for the configuration check.
