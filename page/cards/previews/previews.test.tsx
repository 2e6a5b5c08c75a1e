import "@testing-library/jest-dom/vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

const pdf = vi.hoisted(() => ({ render: vi.fn(async (url: string) => (url.includes("broken") ? null : "data:image/png;base64,iVBORw0KGgo=")) }));
vi.mock("./pdf-thumbnail", () => ({ renderPdfThumbnail: pdf.render, finishedPdfThumbnail: () => undefined }));

const { AnnexFileThumbnail } = await import("./AnnexFileThumbnail");
const { AnnexDocumentPreview } = await import("./AnnexDocumentPreview");

const server = setupServer(
  http.get("http://files.test/notes.md", () => HttpResponse.text("# Título\n<b>não é html</b>")),
  http.get("http://files.test/page.html", () => HttpResponse.text("<script>parent.document.title='x'</script><p>Olá</p>")),
  http.get("http://files.test/gone.txt", () => new HttpResponse(null, { status: 500 })),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());

const file = (name: string, extension: string, original: string | null) => ({ uuid: name, name, extension, urls: { original } });

describe("file thumbnails", () => {
  it("shows a PDF's first page with its badge, and the type glyph when it cannot be drawn", async () => {
    const { container, unmount } = render(<AnnexFileThumbnail attachment={file("a.pdf", "pdf", "http://files.test/a.pdf")} />);
    await vi.waitFor(() => expect(container.querySelector("img")).toHaveAttribute("src", "data:image/png;base64,iVBORw0KGgo="));
    expect(container.querySelector('[data-slot="annex-extension-badge"]')).toHaveTextContent("PDF");
    unmount();
    const broken = render(<AnnexFileThumbnail attachment={file("b.pdf", "pdf", "http://files.test/broken.pdf")} />);
    await vi.waitFor(() => expect(pdf.render).toHaveBeenCalledWith("http://files.test/broken.pdf"));
    expect(broken.container.querySelector('[data-preview="icon"]')).toHaveTextContent("PDF");
  });

  it("shows a text file's first characters as text, never as markup", async () => {
    const { container } = render(<AnnexFileThumbnail attachment={file("notes.md", "md", "http://files.test/notes.md")} />);
    expect(await screen.findByText(/não é html/)).toBeInTheDocument();
    expect(container.querySelector("b")).toBeNull();
  });

  it("draws the glyph for a file without preview or with an unsafe address", () => {
    const { container } = render(
      <>
        <AnnexFileThumbnail attachment={file("a.docx", "docx", "http://files.test/a.docx")} />
        <AnnexFileThumbnail attachment={file("x.pdf", "pdf", "javascript:alert(1)")} />
        <AnnexFileThumbnail attachment={file("semnome", "", null)} />
      </>,
    );
    expect([...container.querySelectorAll('[data-slot="annex-file-thumbnail"]')].map((n) => [n.getAttribute("data-preview"), n.textContent])).toEqual([
      ["icon", "DOCX"],
      ["icon", "PDF"],
      ["icon", "FILE"],
    ]);
    expect(pdf.render).not.toHaveBeenCalledWith("javascript:alert(1)");
  });
});

describe("document preview", () => {
  it("shows HTML as code first, then in a sandboxed frame without the page's origin", async () => {
    const onClose = vi.fn();
    render(<AnnexDocumentPreview annex={file("page.html", "html", "http://files.test/page.html")} onClose={onClose} />);
    expect(await screen.findByText(/parent\.document\.title/)).toBeInTheDocument();
    expect(screen.getByRole("radio", { name: "Código" })).toHaveAttribute("aria-checked", "true");
    fireEvent.click(screen.getByRole("radio", { name: "Visualizar" }));
    const frame = document.querySelector('[data-slot="annex-html-frame"]')!;
    expect(frame.getAttribute("sandbox")!.split(" ").sort()).toEqual(["allow-forms", "allow-modals", "allow-scripts"]);
    expect(frame).toHaveAttribute("srcdoc", "<script>parent.document.title='x'</script><p>Olá</p>");
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("offers the download when the file cannot be read, and shows nothing for a file without preview", async () => {
    render(<AnnexDocumentPreview annex={file("gone.txt", "txt", "http://files.test/gone.txt")} onClose={() => undefined} />);
    expect(await screen.findByText("Algo deu errado. Tente novamente mais tarde.")).toBeInTheDocument();
    expect(screen.getAllByRole("button", { name: "Baixar anexo" }).length).toBeGreaterThan(0);
    const { container } = render(<AnnexDocumentPreview annex={file("a.docx", "docx", "http://files.test/a.docx")} onClose={() => undefined} />);
    expect(container).toBeEmptyDOMElement();
  });

  it("previews .htm as HTML and .md as text", async () => {
    const { unmount } = render(<AnnexDocumentPreview annex={file("page.htm", "htm", "http://files.test/page.html")} onClose={() => undefined} />);
    expect(await screen.findByRole("radio", { name: "Visualizar" })).toBeInTheDocument();
    unmount();
    render(<AnnexDocumentPreview annex={file("notes.md", "md", "http://files.test/notes.md")} onClose={() => undefined} />);
    expect(await screen.findByText(/# Título/)).toBeInTheDocument();
    expect(screen.queryByRole("radio", { name: "Visualizar" })).toBeNull();
  });
});
