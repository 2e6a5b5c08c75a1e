/** How long the contact sees the agent typing before a text arrives. */
export const simulatedTypingMs = (text: string) => Math.min(4000, 800 + 40 * text.length);

/** Composer typing stops counting this long after the last key. */
export const TYPING_IDLE_MS = 3000;
