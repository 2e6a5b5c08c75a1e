import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { parseForm } from "./form-records";
import { distributionChoiceOf, saveSettingsSection, type SettingsValues } from "./settings-writes";

const server = setupServer();
const seen: { path: string; body: unknown }[] = [];
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  seen.length = 0;
});
afterAll(() => server.close());

const form = parseForm({
  id: 1,
  uuid: "11111111-2222-4333-8444-555555555555",
  queue: 1,
  domain: "site.com",
  embed_urls: ["https://site.com/a"],
  link: "https://site.com/ok",
  captcha: 1,
  captcha_type: "google",
  public_token: "pub",
  has_private_token: true,
})!;

describe("the settings tab's writes", () => {
  it.each([
    ["selected_round_robin", "round_robin_peoples"],
    ["manual", "peoples"],
    ["peoples", "peoples"],
    ["round_robin", "round_robin"],
    [undefined, "none"],
    ["odd", "none"],
  ])("reads %s as the choice %s", (type, choice) => expect(distributionChoiceOf(parseForm({ id: 1, uuid: "u", distribution_type: type })!)).toBe(choice));

  it.each<[SettingsValues, string, unknown]>([
    [{ section: "env", environmentId: 7, pipelineId: 70 }, "pipeline", { environment_id: 7, pipeline_id: 70, queue: 1 }],
    [{ section: "dist", choice: "peoples", people: [3, 5] }, "permissions", { distribution_type: "manual", responsible_users: [3, 5] }],
    [{ section: "dist", choice: "round_robin", people: [3] }, "permissions", { distribution_type: "round_robin", responsible_users: [] }],
    [{ section: "dist", choice: "round_robin_peoples", people: [3] }, "permissions", { distribution_type: "selected_round_robin", responsible_users: [3] }],
    [{ section: "domain", domain: "novo.com" }, "security", { domain: "novo.com", embed_urls: ["https://site.com/a"], link: "https://site.com/ok", captcha: true, captcha_type: "google" }],
    [{ section: "embed", embedUrls: [] }, "security", { domain: "site.com", embed_urls: [], link: "https://site.com/ok", captcha: true, captcha_type: "google" }],
    [
      { section: "success_url", successUrl: "site.com/obrigado" },
      "security",
      { domain: "site.com", embed_urls: ["https://site.com/a"], link: "https://site.com/ok", captcha: true, captcha_type: "google", success_url: "https://site.com/obrigado" },
    ],
  ])("saves %j through %s with the stored rest and never the captcha keys", async (values, step, body) => {
    server.use(
      http.all("*/form-stage/:uuid/:step", async ({ request, params }) => {
        seen.push({ path: String(params.step), body: await request.json() });
        return HttpResponse.json({});
      }),
    );
    await saveSettingsSection(form, values);
    expect(seen).toEqual([{ path: step, body }]);
  });
});
