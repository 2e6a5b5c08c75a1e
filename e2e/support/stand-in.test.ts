import { expect, test } from "@playwright/test";

// The wiring every browser test relies on: the stand-in answers, signs the demo owner in and serves the page.
test("the stand-in service serves the page and signs in a demo account", async ({ page, request }) => {
  expect(process.env.VORN_E2E_BASE_URL).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
  expect((await request.get("/api/health")).ok()).toBe(true);
  const signIn = await request.post("/api/auth", {
    data: { email: "owner@demo.vorn.test", password: "Demo1234", lang: "pt-BR" },
  });
  expect(signIn.status()).toBe(200);
  expect((await signIn.json()).user.email).toBe("owner@demo.vorn.test");

  const answer = await page.goto("/login");
  expect(answer?.status()).toBe(200);
  expect(await page.locator("html").getAttribute("lang")).toBeTruthy();
});
