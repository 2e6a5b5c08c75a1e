// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";

async function settingsServedFrom(origin: string | null, dev = false) {
  vi.resetModules();
  vi.stubEnv("DEV", dev);
  if (origin !== null) {
    const url = new URL(origin);
    vi.stubGlobal("window", { location: { protocol: url.protocol, origin: url.origin } });
  }
  return (await import("./settings")).settings;
}

afterEach(() => {
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
});

describe("the service the page calls", () => {
  it("is the origin that served a built page, port and all", async () => {
    const settings = await settingsServedFrom("http://127.0.0.1:8791");
    expect(settings).toMatchObject({
      apiBaseUrl: "http://127.0.0.1:8791/api",
      pushHost: "127.0.0.1",
      pushPort: 8791,
      pushTls: false,
      publicOrigin: "http://127.0.0.1:8791",
      googleAuthEndpoint: "http://127.0.0.1:8791/o/oauth2/v2/auth",
    });
  });

  it.each([
    ["inside the shell", "app://localhost", false],
    ["on the Vite dev server", "http://localhost:5173", true],
    ["outside a browser", null, false],
  ] as const)("keeps the compiled-in address %s", async (_, origin, dev) => {
    const settings = await settingsServedFrom(origin, dev);
    expect(settings).toMatchObject({ apiBaseUrl: "http://127.0.0.1:8787/api", pushHost: "127.0.0.1", pushPort: 8787 });
  });
});

describe("the support chat's settings", () => {
  const HASH = "sha384-oqVuAfXRKap7fdgcCY5uykM6+R9GqQ8K/uxy9rx7HNQlGYl1kPzQho1wx4JwY8wC";
  it.each([
    ["the stand-in's fake on the other loopback name by default", "http://127.0.0.1:8791", {}, { host: "http://localhost:8791", integrity: HASH }],
    ["an https host as configured", "https://app.vorn.test", { VITE_SUPPORT_WIDGET_HOST: "https://chat.example.test/path" }, { host: "https://chat.example.test", integrity: HASH }],
    ["off for a plain-http host off loopback", "http://127.0.0.1:8791", { VITE_SUPPORT_WIDGET_HOST: "http://chat.example.test" }, { host: "", integrity: "" }],
    ["off served from elsewhere with no host set", "https://app.vorn.test", {}, { host: "", integrity: "" }],
    ["off without a well-formed hash", "http://127.0.0.1:8791", { VITE_SUPPORT_WIDGET_INTEGRITY: "md5-abc" }, { host: "", integrity: "" }],
  ] as const)("%s", async (_, origin, env, expected) => {
    vi.stubEnv("VITE_SUPPORT_WIDGET_INTEGRITY", HASH);
    for (const [name, value] of Object.entries(env)) vi.stubEnv(name, value);
    const settings = await settingsServedFrom(origin);
    expect(settings.supportWidget).toMatchObject(expected);
  });
});
