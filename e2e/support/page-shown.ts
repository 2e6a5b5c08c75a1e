// A company screen is on show: the frame and its page drawn. The network can
// go quiet before that (the local database still loading, a screen's module
// asked for only then), so tests that go offline wait for this first, as a
// person would look at the screen before pulling the cable.
import { expect, type Page } from "@playwright/test";

export async function companyPageShown(page: Page): Promise<void> {
  await expect(page.locator('[data-slot="app-top-bar"]')).toBeVisible({ timeout: 20_000 });
  await expect(page.locator('[data-slot="sidebar-layout"] main > *').first()).toBeVisible({ timeout: 20_000 });
  await expect(page.locator('[data-slot="splash-screen"]')).toHaveCount(0);
}
