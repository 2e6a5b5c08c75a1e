import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import "@testing-library/jest-dom/vitest";
import { LANGUAGE_STORAGE_KEY } from "./languages";
import { i18n } from "./translations";
import { LanguageSwitcher } from "./LanguageSwitcher";

// Counts the loads of the menu's module: the switcher must not bring it before the visitor reaches for the pill.
const menuLoads = vi.hoisted(() => ({ count: 0 }));
vi.mock("./LanguageMenu", async (original) => {
  menuLoads.count += 1;
  return original();
});

beforeEach(async () => {
  localStorage.clear();
  await i18n.changeLanguage("pt-BR");
});
afterEach(async () => {
  await i18n.changeLanguage("pt-BR");
});

// While the menu is open, what lies outside it is hidden from the accessibility tree.
const pill = () => screen.getByRole("button", { name: "Português (BR)", hidden: true });

describe("LanguageSwitcher", () => {
  it("draws the pill without loading its menu, which a first click then opens to switch the language", async () => {
    const user = userEvent.setup();
    render(<LanguageSwitcher />);
    expect(pill()).toHaveAttribute("aria-haspopup", "menu");
    expect(pill()).toHaveAttribute("aria-expanded", "false");
    const loadsBefore = menuLoads.count;
    expect(loadsBefore).toBe(0);

    await user.click(pill());
    const english = await screen.findByRole("menuitem", { name: "English" });
    expect(screen.getByRole("menuitem", { name: "Português (BR)" })).toBeInTheDocument();
    await user.click(english);

    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("en");
    await vi.waitFor(() => expect(screen.queryByRole("menu")).not.toBeInTheDocument());
    expect(screen.getByRole("button")).toHaveAttribute("aria-expanded", "false");
    expect(menuLoads.count).toBe(1);
  });

  it("keeps the focus on the pill it replaces, and opens from the keyboard", async () => {
    const user = userEvent.setup();
    render(
      <>
        <button type="button">before</button>
        <LanguageSwitcher />
      </>,
    );
    await user.tab();
    await user.tab();
    // The menu's own trigger stands in for the pill, still focused.
    await vi.waitFor(() => expect(pill()).toHaveAttribute("id"));
    expect(pill()).toHaveFocus();

    await user.keyboard("{Enter}");
    expect(await screen.findByRole("menu")).toBeInTheDocument();
    expect(pill()).toHaveAttribute("aria-expanded", "true");
    await user.keyboard("{Escape}");
    await vi.waitFor(() => expect(screen.queryByRole("menu")).not.toBeInTheDocument());
    expect(pill()).toHaveFocus();
  });
});
