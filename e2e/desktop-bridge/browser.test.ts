// The page in a plain browser: no shell, so outside links stay the browser's
// and in-app links still move the router without a reload.
import { expect, test } from "@playwright/test";

const baseUrl = () => process.env.VORN_E2E_BASE_URL ?? "http://127.0.0.1:8787";

async function addLink(page: import("@playwright/test").Page, href: string, target?: string) {
  await page.evaluate(
    ([h, t]) => {
      const a = document.createElement("a");
      a.href = h!;
      if (t) a.target = t;
      a.textContent = "e2e link";
      a.id = "e2e-link";
      document.body.prepend(a);
    },
    [href, target ?? ""],
  );
}

test.describe("desktop bridge in a browser", () => {
  test.beforeEach(async ({ page }) => {
    await page.goto(`${baseUrl()}/login`);
    await expect(page.locator("#root")).not.toBeEmpty();
  });

  test("the shell is absent, so an outside link with target _blank opens a browser tab", async ({ page, context }) => {
    expect(await page.evaluate(() => "__VORN_IPC__" in window || "isVornShell" in window)).toBe(false);
    // The tests run offline; the outside site answers from here.
    await context.route("https://example.com/**", (route) => route.fulfill({ body: "outside", contentType: "text/plain" }));
    await addLink(page, "https://example.com/outside", "_blank");
    const [popup] = await Promise.all([context.waitForEvent("page"), page.click("#e2e-link")]);
    expect(popup.url()).toContain("example.com/outside");
    await popup.close();
    expect(new URL(page.url()).pathname).toBe("/login");
  });

  test("an in-app link moves the router without reloading the page", async ({ page }) => {
    await page.evaluate(() => ((window as unknown as { e2eMarker: string }).e2eMarker = "still here"));
    await addLink(page, `${baseUrl()}/open?to=${encodeURIComponent("/signup")}`);
    await page.click("#e2e-link");
    await expect.poll(() => new URL(page.url()).pathname).not.toBe("/login");
    expect(new URL(page.url()).pathname).not.toBe("/open");
    expect(await page.evaluate(() => (window as unknown as { e2eMarker?: string }).e2eMarker)).toBe("still here");
  });
});
