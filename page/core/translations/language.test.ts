import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("./translations", async () => {
  const { createTranslations } = await import("./i18n");
  const { instance, ready } = createTranslations({ loadPath: "http://localhost/locales/{{lng}}/{{ns}}.json" });
  return { i18n: instance, translationsReady: ready };
});

import { queryClient } from "../query";
import { changeLanguage, fetchUserLanguage, LANG_QUERY_KEY, serviceLanguage } from "./language";
import { i18n, translationsReady } from "./translations";

const API = "http://127.0.0.1:8787/api";
let languageAnswer: () => Response = () => HttpResponse.json("pt-BR");
const saved: unknown[] = [];
let saveStatus = 200;
const server = setupServer(
  http.get("http://localhost/locales/:lng/translation.json", () => HttpResponse.json({})),
  http.get(`${API}/user-language`, () => languageAnswer()),
  http.post(`${API}/user-language`, async ({ request }) => {
    saved.push(await request.json());
    return saveStatus === 200 ? HttpResponse.json({ ok: true }) : HttpResponse.json({ message: "no" }, { status: saveStatus });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(async () => {
  await translationsReady;
  await i18n.changeLanguage("pt-BR");
  localStorage.clear();
  saved.length = 0;
  saveStatus = 200;
  queryClient.clear();
});
afterEach(() => vi.restoreAllMocks());

describe("changeLanguage", () => {
  it.each([200, 500])("switches at once, stores, caches and saves (service answering %i)", async (status) => {
    saveStatus = status;
    changeLanguage("en");
    await vi.waitFor(() => expect(i18n.language).toBe("en"));
    expect(localStorage.getItem("i18nextLng")).toBe("en");
    expect(queryClient.getQueryData(LANG_QUERY_KEY)).toBe("en");
    await vi.waitFor(() => expect(queryClient.getQueryState(LANG_QUERY_KEY)?.isInvalidated).toBe(true));
    expect(saved).toEqual([{ language: "en" }]);
    expect(i18n.language).toBe("en");
  });
});

describe("the user's language from the service", () => {
  it.each<[string, () => Response, string]>([
    ["a plain string with an underscore", () => HttpResponse.json("pt_BR"), "pt-BR"],
    ["United States English with an underscore", () => HttpResponse.json("en_US"), "en-US"],
    ["preferences.language", () => HttpResponse.json({ preferences: { language: "en" } }), "en"],
    ["language field", () => HttpResponse.json({ language: " en " }), "en"],
    ["an empty string keeps the current language", () => HttpResponse.json(""), "pt-BR"],
    ["a failure keeps the current language", () => HttpResponse.json({}, { status: 500 }), "pt-BR"],
  ])("%s gives %s", async (_name, answer, language) => {
    languageAnswer = answer;
    await expect(fetchUserLanguage()).resolves.toBe(language);
    expect(i18n.language).toBe(language);
  });

  it("an answer that comes after the session asking for it ended is not applied or stored", async () => {
    localStorage.setItem("token", "t-1");
    languageAnswer = () => {
      // the sign-out clears the storage while the request is on its way
      localStorage.clear();
      return HttpResponse.json("en");
    };
    await expect(fetchUserLanguage()).resolves.toBe("pt-BR");
    expect(i18n.language).toBe("pt-BR");
    expect(localStorage.length).toBe(0);
  });

  it("serviceLanguage is en for any English code, else pt-BR", async () => {
    await i18n.changeLanguage("EN-us");
    expect(serviceLanguage()).toBe("en");
    await i18n.changeLanguage("es");
    expect(serviceLanguage()).toBe("pt-BR");
  });
});
