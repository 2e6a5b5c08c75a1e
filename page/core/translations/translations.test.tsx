import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { I18nextProvider, useTranslation } from "react-i18next";
import { createTranslations } from "./i18n";
import { languageLabel, languageShort, normaliseServiceLanguage, pickStartLanguage } from "./languages";

const FILES: Record<string, Record<string, unknown>> = {
  "pt-BR": {
    greeting: "Olá, {{name}}",
    only_pt: "Somente em português",
    items_one: "{{count}} item",
    items_other: "{{count}} itens",
    chat_page: { scheduled: { date: { today: "Hoje" } } },
  },
  en: {
    greeting: "Hello, {{name}}",
    items_one: "{{count}} item",
    items_other: "{{count}} items",
  },
};
const requested: string[] = [];
const server = setupServer(
  http.get("http://localhost/locales/:lng/translation.json", ({ params }) => {
    const lng = String(params.lng);
    requested.push(lng);
    const file = FILES[lng];
    return file ? HttpResponse.json(file) : new HttpResponse(null, { status: 404 });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(() => {
  localStorage.clear();
  requested.length = 0;
  document.documentElement.lang = "pt-BR";
});

async function started() {
  const { instance, ready } = createTranslations({ loadPath: "http://localhost/locales/{{lng}}/{{ns}}.json" });
  await ready;
  return instance;
}

describe("start language", () => {
  it.each([
    [[], "pt-BR"],
    [["en"], "en"],
    [["pt-br"], "pt-BR"],
    [["en-US", "pt-BR"], "pt-BR"],
    [["en-US"], "en"],
    [["pt"], "pt-BR"],
    [["es", "fr-FR"], "pt-BR"],
  ])("candidates %j give %s", (candidates, language) => {
    expect(pickStartLanguage(candidates)).toBe(language);
  });

  it("first start with empty storage is pt-BR, from the root element", async () => {
    expect((await started()).language).toBe("pt-BR");
  });

  it("a stored en-US loses to the root element's exact pt-BR", async () => {
    localStorage.setItem("i18nextLng", "en-US");
    expect((await started()).language).toBe("pt-BR");
  });

  it("a stored en wins and is kept in local storage", async () => {
    localStorage.setItem("i18nextLng", "en");
    const i18n = await started();
    expect(i18n.language).toBe("en");
    expect(requested.sort()).toEqual(["en", "pt-BR"]);
  });
});

describe("lookup", () => {
  it("falls back from the current file to pt-BR, then the call's default, then the key", async () => {
    localStorage.setItem("i18nextLng", "en");
    const i18n = await started();
    expect(i18n.t("greeting", { name: "Ana" })).toBe("Hello, Ana");
    expect(i18n.t("only_pt")).toBe("Somente em português");
    expect(i18n.t("missing_key", "Texto padrão")).toBe("Texto padrão");
    expect(i18n.t("missing_key", { defaultValue: "Padrão {{n}}", n: 2 })).toBe("Padrão 2");
    expect(i18n.t("missing_key")).toBe("missing_key");
  });

  it("uses the _one form for 0 and 1 in pt-BR and reads groups by dotted path", async () => {
    const i18n = await started();
    expect(i18n.t("items", { count: 0 })).toBe("0 item");
    expect(i18n.t("items", { count: 1 })).toBe("1 item");
    expect(i18n.t("items", { count: 2 })).toBe("2 itens");
    expect(i18n.getFixedT(null, null, "chat_page.scheduled")("date.today")).toBe("Hoje");
  });

  it("fills placeholder values unescaped, since React escapes what it renders", async () => {
    const i18n = await started();
    expect(i18n.t("greeting", { name: "12/05/2026" })).toBe("Olá, 12/05/2026");
    expect(i18n.t("greeting", { name: "P&D <Sul>" })).toBe("Olá, P&D <Sul>");
  });

  it("an unsupported code is set unchanged, fetches no file and reads pt-BR", async () => {
    const i18n = await started();
    requested.length = 0;
    await i18n.changeLanguage("es");
    expect(i18n.language).toBe("es");
    expect(requested).toEqual([]);
    expect(i18n.t("greeting", { name: "Ana" })).toBe("Olá, Ana");
  });

  it("en-US reads the English file", async () => {
    const i18n = await started();
    await i18n.changeLanguage("en-US");
    expect(i18n.t("greeting", { name: "Ana" })).toBe("Hello, Ana");
  });
});

describe("with the default language compiled in", () => {
  const bundled = () =>
    createTranslations({ loadPath: "http://localhost/locales/{{lng}}/{{ns}}.json", bundled: { "pt-BR": FILES["pt-BR"] } });

  it("a pt-BR start is ready before any render and fetches nothing", async () => {
    const { instance, ready } = bundled();
    expect(instance.isInitialized).toBe(true);
    expect(instance.hasLoadedNamespace("translation")).toBe(true);
    expect(instance.t("greeting", { name: "Ana" })).toBe("Olá, Ana");
    await ready;
    expect(requested).toEqual([]);
  });

  it("an en start fetches only the English file and keeps the fallback chain", async () => {
    localStorage.setItem("i18nextLng", "en");
    const { instance, ready } = bundled();
    await ready;
    expect(requested).toEqual(["en"]);
    expect(instance.t("greeting", { name: "Ana" })).toBe("Hello, Ana");
    expect(instance.t("only_pt")).toBe("Somente em português");
    expect(instance.t("missing_key", "Texto padrão")).toBe("Texto padrão");
  });

  it("switching to en loads its file over HTTP, and back to pt-BR needs no request", async () => {
    const { instance, ready } = bundled();
    await ready;
    await instance.changeLanguage("en");
    expect(instance.t("items", { count: 2 })).toBe("2 items");
    expect(requested).toEqual(["en"]);
    await instance.changeLanguage("pt-BR");
    expect(instance.t("items", { count: 2 })).toBe("2 itens");
    expect(requested).toEqual(["en"]);
  });
});

describe("with the default language's file added after the start", () => {
  function Plural({ count }: { count: number }) {
    const { t } = useTranslation();
    return <p>{t("items", "{{count}} coisas", { count })}</p>;
  }

  it("draws from the call's wording first, fetches nothing, and draws the file's forms once it is added", async () => {
    const { instance, ready } = createTranslations({ loadPath: "http://localhost/locales/{{lng}}/{{ns}}.json", bundled: { "pt-BR": {} } });
    await ready;
    render(
      <I18nextProvider i18n={instance}>
        <Plural count={2} />
      </I18nextProvider>,
    );
    expect(screen.getByText("2 coisas")).toBeTruthy();
    act(() => {
      instance.addResourceBundle("pt-BR", "translation", FILES["pt-BR"], true, true);
    });
    expect(await screen.findByText("2 itens")).toBeTruthy();
    expect(requested).toEqual([]);
  });
});

describe("service language codes and names", () => {
  it.each([
    ["pt_BR", "pt-BR"],
    ["pt_br", "pt-BR"],
    ["en_US", "en-US"],
    [" en ", "en"],
  ])("%s is applied as %s", (code, applied) => {
    expect(normaliseServiceLanguage(code)).toBe(applied);
  });

  it.each([
    ["pt-BR", "Português (BR)", "PT"],
    ["pt", "Português (BR)", "PT"],
    ["en-US", "English", "EN"],
    ["es", "es", "ES"],
  ])("%s shows as %s / %s", (code, label, short) => {
    expect(languageLabel(code)).toBe(label);
    expect(languageShort(code)).toBe(short);
  });
});
