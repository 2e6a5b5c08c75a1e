import { describe, expect, it } from "vitest";
import { staticMarkup } from "../core/boot/drawn-sign-in";
import { renderSignInMarkup } from "./sign-in-markup";

describe("the sign-in page drawn at build time", () => {
  it("is the frame with the sign-in form, as the first render draws it", async () => {
    const container = document.createElement("div");
    container.innerHTML = staticMarkup(await renderSignInMarkup());
    expect(container.querySelector("script, template")).toBeNull();
    expect(container.firstElementChild?.getAttribute("data-slot")).toBe("app-shell");
    const form = container.querySelector('[data-slot="login-page"] form')!;
    expect(form.querySelector('input[type="email"][name="email"]')?.getAttribute("placeholder")).toBe("Digite seu e-mail");
    expect(form.querySelector('input[type="password"][name="password"]')?.getAttribute("placeholder")).toBe("Digite sua senha");
    expect(form.querySelector('button[type="submit"]')?.textContent).toBe("Entrar");
    expect(container.querySelector("h1")?.textContent).toBe("Faça login na sua conta");
    // the parts the page loads on its own after its first render are not in it
    expect(container.querySelector('[data-slot="login-page"] main > div.absolute')?.children).toHaveLength(0);
    expect(container.querySelector('[data-slot="login-page"]')?.children).toHaveLength(1);
  });
});
