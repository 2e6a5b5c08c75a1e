// Loaded on demand only: importing "motion/react" itself dynamically would keep the whole library in the entry.
export { domAnimation } from "motion/react";
