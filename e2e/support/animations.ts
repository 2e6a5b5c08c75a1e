// The page's transitions have ended (endless ones, as a skeleton's pulse,
// aside): a picture taken now is the screen at rest, and a press lands where
// the screen shows it, not under a toast still sliding in.
import type { Page } from "@playwright/test";

export async function animationsSettled(page: Page): Promise<void> {
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getTiming().iterations === Infinity),
  );
}
