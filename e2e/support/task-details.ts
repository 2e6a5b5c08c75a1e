import type { Page } from "@playwright/test";

/**
 * The task details that are open. A frame left by another layout, or one
 * sliding away after a close or a move to the next card, stays in the page
 * closed for a moment; reading the first frame could read that one.
 */
export const openTaskDetails = (page: Page) => page.locator('[data-slot="task-details"]:not([data-state="closed"] *)');
