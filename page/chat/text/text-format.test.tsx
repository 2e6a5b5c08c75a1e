import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { describe, expect, it } from "vitest";
import { AuthContext, type AuthContextValue } from "../../auth";
import type { ChatDetail } from "../api/chat-records";
import { ChatContext, type ChatContextValue } from "../chat-context";
import { ChatMessageText } from "./ChatMessageText";
import { editorToText } from "./editor-text";
import { mentionElement, textToEditorNodes } from "./editor-loader";
import { htmlToMarkdown } from "./html-to-markdown";
import { plainMessageText } from "./plain-text";
import { isBareDomain, safeHref } from "./link-pattern";

const participants = [
  { id: 1, name: "Ana" },
  { id: 2, name: "Ana Souza" },
  { id: 3, name: "Bruno" },
].map((user) => ({ user: { ...user, email: "" }, role: "member" as const }));

// Two direct chats carry the same name; only one is with the person mentioned.
const directChats = {
  "40": { id: "40", kind: "direct", name: "Ana Souza", contact_user_id: 77 },
  "41": { id: "41", kind: "direct", name: "Ana Souza", contact_user_id: 2 },
};

let here = "";
function Here() {
  const { pathname } = useLocation();
  useEffect(() => {
    here = pathname;
  });
  return null;
}

function Wrapper({ children }: { children: ReactNode }) {
  const chat = { currentChat: { id: "9", participants } as unknown as ChatDetail, chats: directChats } as unknown as ChatContextValue;
  const auth = { user: { id: 3, name: "Bruno" } } as unknown as AuthContextValue;
  return (
    <QueryClientProvider client={new QueryClient()}>
      <MemoryRouter initialEntries={["/c/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b/chat/9/messages"]}>
        <AuthContext.Provider value={auth}>
          <ChatContext.Provider value={chat}>
            <Routes>
              <Route path="/c/:enterprise_id/chat/:chat_id/messages" element={<>{children}<Here /></>} />
            </Routes>
          </ChatContext.Provider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>
  );
}

const shown = (text: string) => render(<ChatMessageText text={text} />, { wrapper: Wrapper }).container;

function editor(html: string): HTMLElement {
  const root = document.createElement("div");
  root.innerHTML = html;
  return root;
}

describe("reading a message", () => {
  it.each([
    ["a *word* in bold", "strong", "word"],
    ["a **word** in bold", "strong", "word"],
    ["_slanted_ words", "em", "slanted"],
    ["~struck~ from the toolbar", "s", "struck"],
    ["\u02DCstruck\u02DC from a web page", "s", "struck"],
    ["~~struck~~ twice", "s", "struck"],
    ["some `code` here", "code", "code"],
    ["<u>under</u>", "u", "under"],
  ])("%s shows its mark", (text, tag, inner) => {
    expect(shown(text).querySelector(tag)?.textContent).toBe(inner);
  });

  it("keeps a snake_case name plain and shows escaped marks as characters", () => {
    const container = shown("read user_first_name and \u2060*not bold\u2060*");
    expect(container.querySelector("em")).toBeNull();
    expect(container.querySelector("strong")).toBeNull();
    expect(container.textContent).toBe("read user_first_name and *not bold*");
  });

  it("makes one chip of the longer of two names that share a beginning, and broadcasts @todos", () => {
    const container = shown("oi @Ana Souza e @todos, e @Desconhecido");
    const chips = [...container.querySelectorAll("[data-slot=mention-chip]")].map((chip) => chip.textContent);
    expect(chips).toEqual(["@Ana Souza"]);
    expect(container.querySelector("[data-slot=mention-broadcast]")?.textContent).toBe("@todos");
    expect(container.textContent).toContain("@Desconhecido");
  });

  it("a chip opens the direct chat with that person, not one that only shares the name", async () => {
    await userEvent.click(shown("oi @Ana Souza").querySelector<HTMLElement>("[data-slot=mention-chip]")!);
    await waitFor(() => expect(here).toBe("/c/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b/chat/41/messages"));
  });

  it("a chip naming the reader does nothing", () => {
    expect(shown("@Bruno").querySelector("[data-self=true]")?.textContent).toBe("@Bruno");
  });

  it.each([
    ["veja loja.com.br/ofertas hoje", "https://loja.com.br/ofertas"],
    ["em https://example.com/a). fim", "https://example.com/a)."],
    ["mande para ana@example.com", "mailto:ana@example.com"],
    ["[site](example.org)", "https://example.org"],
  ])("%s links to %s", (text, href) => {
    expect(shown(text).querySelector("a")?.getAttribute("href")).toBe(href);
  });

  it("does not make a link of a file name", () => {
    expect(shown("abra notas.txt").querySelector("a")).toBeNull();
    expect(isBareDomain("notas.txt")).toBe(false);
  });

  it("renders script links and pasted markup inert", () => {
    const container = shown("[a](javascript:alert(1)) <img src=x onerror=alert(1)>");
    expect(container.querySelector("a")?.getAttribute("href")).toBe("#");
    expect(container.querySelector("img")).toBeNull();
    expect(container.textContent).toContain("<img src=x onerror=alert(1)>");
    expect(safeHref('https://x.test/"onmouseover="alert(1)')).toBe('https://x.test/"onmouseover="alert(1)');
  });

  it("shows tables, quotes, lists and code blocks", () => {
    const container = shown("| A | B |\n| --- | :-: |\n| 1 | a \\| b |\n> citado\n- item\n2. dois\n```\nconst x = 1;\n```");
    expect([...container.querySelectorAll("th")].map((th) => th.textContent)).toEqual(["A", "B"]);
    expect([...container.querySelectorAll("td")].map((td) => td.textContent)).toEqual(["1", "a | b"]);
    expect(container.querySelector("blockquote")?.textContent).toBe("citado");
    expect(container.textContent).toContain("• item");
    expect(container.textContent).toContain("2. dois");
    expect(container.querySelector("pre")?.textContent).toBe("const x = 1;");
  });
});

describe("writing and loading editor content", () => {
  it.each([
    ["<b>word</b>", "*word*"],
    ["<i>x</i> <u>y</u> <s>z</s> <code>c</code>", "_x_ <u>y</u> ~z~ `c`"],
    ["<ol><li>one</li><li>two</li></ol>", "1. one\n2. two"],
    ["<ul><li>a</li></ul><blockquote>q</blockquote>", "- a\n> q"],
    ['<a href="https://a.test">https://a.test</a> <a href="https://b.test">B</a>', "https://a.test [B](https://b.test)"],
    ["<pre><code>x &lt; y</code></pre>", "```\nx < y\n```"],
    ["<div>\u200B</div>", ""],
  ])("%s is written as %j", (html, text) => {
    expect(editorToText(editor(html))).toBe(text);
  });

  it("writes mentions in the plain or the bracket form", () => {
    const root = editor("oi ");
    root.appendChild(mentionElement("Ana Souza", 2));
    expect(editorToText(root)).toBe("oi @Ana Souza");
    expect(editorToText(root, "bracket")).toBe("oi @[Ana Souza](User:2)");
  });

  it("loads a text back to the same text", () => {
    const text = "*bold* _it_ ~st~ `c`\n- a\n- b\n> q\n```\nx < y\n```\nfim @Ana Souza";
    const root = document.createElement("div");
    root.appendChild(textToEditorNodes(text, { mentions: { names: ["Ana", "Ana Souza"], make: (name, doc) => mentionElement(name, name.length, doc) } }));
    expect(root.querySelector("[data-mention-name]")?.getAttribute("data-mention-name")).toBe("Ana Souza");
    expect(editorToText(root)).toBe(text);
  });

  it("builds nodes, so a quote in an address cannot break out and script links become #", () => {
    const root = document.createElement("div");
    root.appendChild(textToEditorNodes('[x](https://a.test/"onmouseover="alert(1)) [y](javascript:alert(1)) <img src=x onerror=alert(1)>'));
    expect(root.querySelector("img")).toBeNull();
    const links = [...root.querySelectorAll("a")];
    expect(links.map((a) => a.getAttribute("href"))).toEqual(['https://a.test/"onmouseover="alert(1', "#"]);
    expect(links[0]!.getAttributeNames()).toEqual(["href"]);
  });

  it("keeps marks as typed in highlighted spans with the raw hint", () => {
    const root = document.createElement("div");
    root.appendChild(textToEditorNodes("a *b* c", { rawHint: true }));
    expect(root.querySelector("[data-md-mark]")?.textContent).toBe("*b*");
    expect(root.querySelector("strong")).toBeNull();
  });
});

describe("pasting HTML", () => {
  it.each([
    ["<p><b>x</b> <span style='font-weight:700'>y</span></p>", "*x* *y*"],
    ["<del>old</del> <span style='text-decoration: line-through'>gone</span>", "\u02DCold\u02DC \u02DCgone\u02DC"],
    ["<p>a</p><p></p><p></p><p></p><p>b</p>", "a\n\nb"],
    ["<script>alert(1)</script><style>p{}</style>texto", "texto"],
    ["<table><tr><td>a|b</td><td>c</td></tr><tr><td>1</td><td>2</td></tr></table>", "| a\\|b | c |\n|---|---|\n| 1 | 2 |"],
    ["<table><tr><td></td><td></td><td></td></tr><tr><td></td><td></td><td>só</td></tr></table>", "só"],
    ["<table><tr><td colspan=2>wide</td></tr><tr><td>l</td><td>r</td></tr></table>", "| wide |  |\n|---|---|\n| l | r |"],
  ])("%s becomes %j", (html, text) => {
    expect(htmlToMarkdown(html)).toBe(text);
  });

  it("reads pasted markup without running it", () => {
    let ran = false;
    (window as unknown as { pasteRan: () => void }).pasteRan = () => (ran = true);
    htmlToMarkdown('<img src="x" onerror="pasteRan()"><script>pasteRan()</script>');
    expect(ran).toBe(false);
  });
});

describe("a message as plain text", () => {
  it.each([
    ["Os resultados estão no card *Pesquisa com clientes*.", "Os resultados estão no card Pesquisa com clientes."],
    ["**negrito**, _itálico_, ~riscado~ e `código`", "negrito, itálico, riscado e código"],
    ["user_first_name fica e \u2060*isto* também", "user_first_name fica e *isto* também"],
    ["> citado\n- item\n1. primeiro", "citado item 1. primeiro"],
    ["veja [o site](https://exemplo.com.br) com @[Ana Souza](User:2)", "veja o site com @Ana Souza"],
    ["```\nconst a = 1;\n```", "const a = 1;"],
  ])("%j reads %j", (text, expected) => {
    expect(plainMessageText(text)).toBe(expected);
  });
});
