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

// The stand-in Google sign-in page hands the browser back to the page's callback with a code.
test("the stand-in identity provider returns to the callback with a code and the state", async ({ page, baseURL }) => {
  const query = new URLSearchParams({
    client_id: "1000000000001-vornlocalwebclient0000000000000000.apps.googleusercontent.com",
    redirect_uri: `${baseURL}/auth/callback`,
    response_type: "code",
    scope: "openid email profile",
    code_challenge: "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
    code_challenge_method: "S256",
    state: "e2e-state",
    prompt: "select_account",
  });
  await page.goto(`/o/oauth2/v2/auth?${query}`);
  await page.getByRole("button", { name: /google\.user@demo\.vorn\.test/ }).click();
  await page.waitForURL(/\/auth\/callback\?/);
  const back = new URL(page.url());
  expect(back.searchParams.get("state")).toBe("e2e-state");
  expect(back.searchParams.get("code")).toMatch(/^[A-Za-z0-9_-]{43}$/);
});
