import "@testing-library/jest-dom/vitest";
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Annex } from "../attachments";
import type { ShownUploadTask } from "../../layout";
import type { MultipartSession } from "../../outbox";

const world = vi.hoisted(() => ({
  list: [] as Annex[],
  loading: false,
  canChange: true,
  tasks: [] as ShownUploadTask[],
  enqueue: vi.fn(),
  controls: { cancel: vi.fn(), pause: vi.fn(), resume: vi.fn(), retry: vi.fn(), dismiss: vi.fn() },
  uploadAnnexBatch: vi.fn(async () => undefined),
  remove: vi.fn(async () => undefined),
  reorder: vi.fn(async () => undefined),
  download: vi.fn(async () => ({ path: null })),
  patch: vi.fn(),
  toast: { info: vi.fn(), success: vi.fn(), error: vi.fn(), loading: vi.fn(), warning: vi.fn() },
}));

vi.mock("../page-cards", () => ({
  cardStore: { useCardDataV2: () => ({ data: { card: { id: 1, uuid: "card-1" } } }), caches: { patchCardInCaches: world.patch } },
}));
vi.mock("../attachments", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../attachments")>()),
  useCardAttachments: () => ({ data: world.loading ? undefined : { attachments: world.list, lastAnnex: null }, isLoading: world.loading }),
  uploadAnnexBatch: world.uploadAnnexBatch,
  useDeleteAnnex: () => ({ mutateAsync: world.remove }),
  useReorderAnnexes: () => ({ mutateAsync: world.reorder }),
  downloadAnnex: world.download,
}));
vi.mock("./card-upload-queue", () => ({ useCardUploadQueue: () => ({ tasks: world.tasks, controls: world.controls, enqueue: world.enqueue }) }));
vi.mock("./use-attachment-rights", () => ({ useAttachmentRights: () => world.canChange }));
vi.mock("../../core/ui/toast", () => ({ toast: Object.assign(vi.fn(), world.toast) }));

const { CardAttachmentsStrip } = await import("./CardAttachmentsStrip");
const { AttachmentsTaskEditTask } = await import("./AttachmentsTaskEditTask");
const { EnvironmentContext } = await import("../../environments");

const MiB = 1024 * 1024;

function annex(n: number, fields: Partial<Annex> = {}): Annex {
  const extension = fields.extension ?? "docx";
  return {
    id: n,
    uuid: `annex-${n}`,
    card_id: 1,
    name: `arquivo-${n}.${extension}`,
    extension,
    size: 1536,
    path: `annexes/${n}`,
    is_image: false,
    uploaded_by: null,
    created_at: "",
    urls: { original: `https://files.test/${n}.${extension}` },
    ...fields,
  };
}

function sized(name: string, bytes: number, type = "application/octet-stream"): File {
  const file = new File(["x"], name, { type });
  Object.defineProperty(file, "size", { value: bytes });
  return file;
}

function inEnvironment(node: React.ReactNode, grid: unknown = null, role = "complete_access") {
  const value = { environment: { annex_grid_size: grid, user_permission: { role_environment: role } } } as never;
  return render(<EnvironmentContext.Provider value={value}>{node}</EnvironmentContext.Provider>);
}

beforeEach(() => {
  world.list = [];
  world.loading = false;
  world.canChange = true;
  world.tasks = [];
  vi.clearAllMocks();
});

describe("attachment strip", () => {
  it("shows the first eight of twelve attachments, the count and the add tile", () => {
    world.list = Array.from({ length: 12 }, (_, i) => annex(i + 1));
    render(<CardAttachmentsStrip cardId={1} cardUuid="card-1" />);
    const strip = screen.getByRole("region", { name: "Anexos" });
    expect(within(strip).getAllByRole("button", { name: /^arquivo-/ })).toHaveLength(8);
    expect(strip.querySelector('[data-slot="attachments-count"]')).toHaveTextContent("12");
    expect(within(strip).getAllByRole("button", { name: "Adicionar anexo" })).toHaveLength(2);
    // the card carries the list's size wherever it is cached
    expect(world.patch).toHaveBeenCalled();
  });

  it("offers no adding without the right to change, and shows nothing without a card uuid", () => {
    world.canChange = false;
    world.list = [annex(1)];
    const { unmount } = render(<CardAttachmentsStrip cardId={1} cardUuid="card-1" />);
    expect(screen.queryByRole("button", { name: "Adicionar anexo" })).toBeNull();
    unmount();
    const { container } = render(<CardAttachmentsStrip cardId={1} cardUuid={null} />);
    expect(container).toBeEmptyDOMElement();
  });

  it("uploads every dropped file at once, large ones included", () => {
    render(<CardAttachmentsStrip cardId={1} cardUuid="card-1" />);
    const strip = screen.getByRole("region", { name: "Anexos" });
    const files = [sized("grande.zip", 25 * MiB), sized("pequeno.pdf", 2 * MiB)];
    fireEvent.dragEnter(strip, { dataTransfer: { types: ["Files"], files } });
    expect(screen.getByText("Arraste e solte para anexar")).toBeInTheDocument();
    fireEvent.drop(strip, { dataTransfer: { types: ["Files"], files } });
    expect(world.uploadAnnexBatch).toHaveBeenCalledWith(files, true, { cardId: 1, cardUuid: "card-1" });
    expect(world.enqueue).not.toHaveBeenCalled();
  });

  it("collapses to its header", () => {
    world.list = [annex(1)];
    render(<CardAttachmentsStrip cardId={1} cardUuid="card-1" />);
    fireEvent.click(screen.getByTitle("Recolher"));
    expect(screen.queryByRole("button", { name: "arquivo-1.docx" })).toBeNull();
    expect(screen.getByTitle("Expandir")).toHaveAttribute("aria-expanded", "false");
  });
});

describe("attachments tab", () => {
  it("shows a skeleton while loading and the empty state without files", () => {
    world.loading = true;
    const { unmount, container } = inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />);
    expect(container.querySelector('[data-slot="attachments-skeleton"]')).not.toBeNull();
    unmount();
    world.loading = false;
    inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />);
    expect(screen.getByText("Adicione o primeiro anexo")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Adicionar anexo" })).toBeEnabled();
  });

  it.each([
    ["P", "120px"],
    ["G", "320px"],
    ["XL", "200px"],
    [null, "200px"],
  ])("grid size %j gives columns of at least %s, with every attachment", (size, width) => {
    world.list = Array.from({ length: 12 }, (_, i) => annex(i + 1));
    const { container } = inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />, size);
    expect((container.querySelector('[data-slot="attachment-grid"]') as HTMLElement).style.gridTemplateColumns).toContain(width);
    expect(screen.getAllByRole("button", { name: /^arquivo-/ })).toHaveLength(12);
  });

  it("queues a dropped file of 25 MiB in the background and uploads one of 2 MiB at once", () => {
    inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />);
    const big = sized("video.mp4", 25 * MiB);
    const small = sized("nota.txt", 2 * MiB);
    fireEvent.drop(screen.getByRole("region", { name: "Anexos" }), { dataTransfer: { types: ["Files"], files: [big, small] } });
    expect(world.enqueue).toHaveBeenCalledWith(big);
    expect(world.enqueue).toHaveBeenCalledTimes(1);
    expect(world.toast.info).toHaveBeenCalledWith('"video.mp4" está sendo enviado em segundo plano.');
    expect(world.uploadAnnexBatch).toHaveBeenCalledWith([small], true, { cardId: 1, cardUuid: "card-1" });
  });

  it("takes a pasted screenshot under a name of its own, but not one pasted into a text box", () => {
    inEnvironment(
      <>
        <textarea aria-label="comentário" />
        <AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />
      </>,
    );
    const paste = (target: Element) => {
      const event = new Event("paste", { bubbles: true, cancelable: true }) as ClipboardEvent;
      Object.defineProperty(event, "clipboardData", { value: { files: [new File(["png"], "image.png", { type: "image/png" })] } });
      act(() => void target.dispatchEvent(event));
      return event;
    };
    expect(paste(screen.getByRole("textbox", { name: "comentário" })).defaultPrevented).toBe(false);
    expect(world.uploadAnnexBatch).not.toHaveBeenCalled();
    expect(paste(document.body).defaultPrevented).toBe(true);
    const [[files]] = world.uploadAnnexBatch.mock.calls as unknown as [[File[]]];
    expect(files[0]!.name).toMatch(/^pasted-\d+\.png$/);
  });

  it("refuses intake in read-only details and for a viewer", () => {
    inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />, null, "comment");
    fireEvent.drop(screen.getByRole("region", { name: "Anexos" }), { dataTransfer: { types: ["Files"], files: [sized("a.txt", 10)] } });
    expect(world.uploadAnnexBatch).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Adicionar anexo" })).toBeDisabled();
  });

  it("shows the card's background uploads with the controls of their state", () => {
    world.list = [annex(1)];
    world.tasks = [
      { id: "t1", fileName: "filme.mp4", size: 120 * MiB, progress: 30, status: "uploading", resumable: true, multipart: { completable: true } as MultipartSession },
      { id: "t2", fileName: "perdido.zip", size: 30 * MiB, progress: 0, status: "interrupted", resumable: false, error: "O arquivo não está mais disponível. Selecione-o de novo." },
      { id: "t3", fileName: "quebrado.zip", size: 30 * MiB, progress: 10, status: "error", resumable: true },
      { id: "t4", fileName: "pausado.mov", size: 60 * MiB, progress: 45, status: "paused", resumable: true },
    ];
    inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />);
    const tile = (name: string) => screen.getByText(name).closest('[data-slot="upload-task-tile"]') as HTMLElement;
    expect(within(tile("filme.mp4")).getByText("Enviando… 30%")).toBeInTheDocument();
    fireEvent.click(within(tile("filme.mp4")).getByRole("button", { name: "Pausar" }));
    expect(world.controls.pause).toHaveBeenCalledWith("t1");
    expect(within(tile("perdido.zip")).getByRole("button", { name: "Dispensar" })).toBeInTheDocument();
    expect(within(tile("perdido.zip")).queryByRole("button", { name: "Tentar de novo" })).toBeNull();
    fireEvent.click(within(tile("quebrado.zip")).getByRole("button", { name: "Tentar de novo" }));
    expect(world.controls.retry).toHaveBeenCalledWith("t3");
    expect(within(tile("quebrado.zip")).getByText("Falhou")).toBeInTheDocument();
    expect(within(tile("pausado.mov")).getByText("Pausado · 45%")).toBeInTheDocument();
    fireEvent.click(within(tile("pausado.mov")).getByRole("button", { name: "Retomar (recomeça do início)" }));
    expect(world.controls.resume).toHaveBeenCalledWith("t4");
    fireEvent.click(within(tile("pausado.mov")).getByRole("button", { name: "Cancelar envio" }));
    expect(world.controls.cancel).toHaveBeenCalledWith("t4");
  });

  it("opens a PDF in the preview, downloads a file without preview, and deletes after confirming", async () => {
    world.list = [annex(1, { extension: "pdf" }), annex(2, { extension: "docx" })];
    inEnvironment(<AttachmentsTaskEditTask card_id={1} card_uuid="card-1" canEditContent />);
    fireEvent.click(screen.getByRole("button", { name: "arquivo-2.docx" }));
    expect(world.download).toHaveBeenCalledWith(world.list[1]);
    fireEvent.click(screen.getByRole("button", { name: "arquivo-1.pdf" }));
    expect(await screen.findByRole("dialog", { name: "arquivo-1.pdf" })).toBeInTheDocument();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "arquivo-1.pdf" })).toBeNull();

    fireEvent.click(within(screen.getByRole("button", { name: "arquivo-2.docx" })).getByRole("button", { name: "Excluir anexo" }));
    expect(await screen.findByText("Quer excluir este anexo?")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Excluir" }));
    await vi.waitFor(() => expect(world.toast.success).toHaveBeenCalledWith("Anexo excluído com sucesso"));
    expect(world.remove).toHaveBeenCalledWith({ annexUuid: "annex-2" });
  });
});
