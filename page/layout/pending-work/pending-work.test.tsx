import "@testing-library/jest-dom/vitest";
import "fake-indexeddb/auto";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LocalDatabase, generateUuid } from "../../core/db";
import { TooltipProvider } from "../../core/ui";
import type { PendingAction } from "../../outbox";
import { OutboxFailureCard, OutboxFailureDialog } from "./OutboxFailureCard";
import { UploadPanel } from "./UploadPanel";
import { UploadsPageView } from "./UploadsPageView";
import { useOutboxSummary } from "./outbox-summary";
import { useOutboxFailures, type OutboxOperations } from "./use-outbox-failures";
import type { MultipartSession, UploadStatus } from "../../outbox";
import type { ShownUploadTask, UploadControls } from "./upload-tasks";

const controls = (): UploadControls => ({ cancel: vi.fn(), pause: vi.fn(), resume: vi.fn(), retry: vi.fn(), dismiss: vi.fn() });

let count = 0;
function task(status: UploadStatus, fields: Partial<ShownUploadTask> = {}): ShownUploadTask {
  count++;
  return { id: `t${count}`, fileName: `${status}-${count}.zip`, size: 10 * 1048576, progress: 40, status, resumable: true, ...fields };
}

const inRouter = (node: React.ReactNode) => render(<MemoryRouter><TooltipProvider>{node}</TooltipProvider></MemoryRouter>);

describe("sidebar upload panel", () => {
  it("shows four rows, uploading first and queued last, and counts the others", () => {
    const tasks = [task("queued"), task("queued"), task("error"), task("paused"), task("uploading"), task("finalizing")];
    inRouter(<UploadPanel tasks={tasks} controls={controls()} companyUuid="acme" />);
    const rows = screen.getAllByRole("listitem");
    expect(rows.map((row) => row.dataset.status)).toEqual(["uploading", "finalizing", "paused", "error"]);
    expect(screen.getByText("Enviando (6)")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "+2 outros envios" })).toHaveAttribute("href", "/c/acme/uploads");
    expect(screen.getByRole("link", { name: "Ver todos" })).toHaveAttribute("href", "/c/acme/uploads");
  });

  it("says one other upload for five, and shows nothing without tasks", () => {
    const { unmount } = inRouter(<UploadPanel tasks={[task("uploading"), task("queued"), task("queued"), task("queued"), task("queued")]} controls={controls()} companyUuid="acme" />);
    expect(screen.getByRole("link", { name: "+1 outro envio" })).toBeInTheDocument();
    unmount();
    const { container } = inRouter(<UploadPanel tasks={[]} controls={controls()} companyUuid="acme" />);
    expect(container.querySelector('[data-slot="upload-panel"]')).toBeNull();
  });

  it("offers each task the controls of its state", () => {
    const actions = controls();
    const tasks = [
      task("uploading", { fileName: "grande.mp4", multipart: { completable: true } as MultipartSession, progress: 62.4 }),
      task("pausing", { fileName: "pausando.mp4" }),
      task("error", { fileName: "quebrado.zip", error: "O storage recusou o upload (HTTP 400)." }),
      task("interrupted", { fileName: "perdido.zip", resumable: false }),
    ];
    inRouter(<UploadPanel tasks={tasks} controls={actions} companyUuid={null} />);
    fireEvent.click(screen.getByRole("button", { name: "Pausar envio de grande.mp4" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancelar envio de grande.mp4" }));
    expect(actions.pause).toHaveBeenCalledWith(tasks[0]!.id);
    expect(actions.cancel).toHaveBeenCalledWith(tasks[0]!.id);
    expect(screen.getByText("62%")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Pausar envio de pausando.mp4" })).toBeDisabled();
    // a pausing task is removed from the sidebar list, not cancelled there
    expect(screen.getByRole("button", { name: "Remover pausando.mp4 da lista" })).toBeEnabled();
    fireEvent.click(screen.getByRole("button", { name: "Enviar quebrado.zip novamente" }));
    expect(actions.retry).toHaveBeenCalledWith(tasks[2]!.id);
    expect(screen.getByText("O storage recusou o upload (HTTP 400).")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Enviar perdido.zip novamente" })).toBeNull();
    expect(screen.getByText("Interrompido · 10 MB")).toBeInTheDocument();
  });
});

describe("uploads page", () => {
  it("splits the tasks, clears the finished ones, and cancels a pausing task", () => {
    const actions = controls();
    const clear = vi.fn();
    const tasks = [task("pausing", { fileName: "video.mp4" }), task("done", { fileName: "feito.pdf" }), task("finalizing", { fileName: "quase.zip" })];
    inRouter(<UploadsPageView tasks={tasks} controls={actions} clearFinished={clear} />);
    const running = screen.getByRole("region", { name: "Em andamento" });
    expect(within(running).getByText("Em andamento (2)")).toBeInTheDocument();
    expect(within(screen.getByRole("region", { name: "Finalizados" })).getByText("Concluído · 10 MB")).toBeInTheDocument();
    expect(within(running).getByText("4.0 MB de 10 MB")).toBeInTheDocument();
    expect(within(running).getByText("Finalizando — o servidor ainda está gravando")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Cancelar envio de quase.zip" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Cancelar envio de video.mp4" }));
    expect(actions.cancel).toHaveBeenCalledWith(tasks[0]!.id);
    fireEvent.click(screen.getByRole("button", { name: "Limpar concluídos" }));
    expect(clear).toHaveBeenCalledOnce();
  });

  it("shows the empty state without tasks", () => {
    inRouter(<UploadsPageView tasks={[]} controls={controls()} clearFinished={vi.fn()} />);
    expect(screen.getByText("Nenhum upload em andamento")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Limpar concluídos" })).toBeNull();
  });
});

function row(seq: number, status: PendingAction["status"], fields: Partial<PendingAction> = {}): PendingAction {
  return {
    id: `a${seq}`,
    entity: "cards",
    entityId: String(seq),
    type: "update",
    payload: { op: "status", title: `Card ${seq}` },
    previousState: null,
    status,
    chainKey: `cards:${seq}`,
    seq,
    createdAt: 0,
    ...(status === "failed" ? { error: "Você não tem permissão para fazer isso." } : {}),
    ...fields,
  };
}

function Failures({ db, operations }: { db: LocalDatabase; operations: OutboxOperations }) {
  const summary = useOutboxSummary(db);
  const flow = useOutboxFailures(summary, operations, db);
  if (!flow.shown) return null;
  return (
    <>
      <OutboxFailureCard failure={flow.shown} resolved={summary.resolved} total={summary.total} canceling={flow.canceling} onRetry={flow.retry} onCancel={flow.cancel} />
      <OutboxFailureDialog failure={flow.shown} open={flow.dialogOpen} onOpenChange={flow.setDialogOpen} onRetry={flow.retry} onCancel={flow.cancel} />
    </>
  );
}

describe("refused changes in the sidebar", () => {
  let db: LocalDatabase | undefined;
  afterEach(async () => {
    await db?.delete();
  });

  async function world(rows: PendingAction[]) {
    db = new LocalDatabase(`pending-${generateUuid()}`);
    const table = db.table<PendingAction, string>("pendingActions");
    await table.bulkPut(rows);
    const operations: OutboxOperations = {
      retry: vi.fn(async (id: string) => void (await table.update(id, { status: "pending" }))),
      cancel: vi.fn(async (id: string) => void (await table.update(id, { status: "canceled" }))),
      clean: vi.fn(async () => table.where("status").anyOf("done", "canceled").delete()),
    };
    render(<Failures db={db} operations={operations} />);
    return { table, operations };
  }

  it("shows 3/4 · Falhou, and after cancelling cleans the settled table", async () => {
    const { table, operations } = await world([row(1, "done"), row(2, "done"), row(3, "done"), row(4, "failed")]);
    const card = await screen.findByText("3/4 · Falhou");
    expect(card.closest('[data-slot="outbox-failure-card"]')).toHaveTextContent('Não foi possível atualizar o status de "Card 4". Você não tem permissão para fazer isso.');
    fireEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    expect(operations.cancel).toHaveBeenCalledWith("a4");
    await waitFor(() => expect(operations.clean).toHaveBeenCalled());
    await waitFor(async () => expect(await table.count()).toBe(0));
    expect(screen.queryByText(/Falhou/)).toBeNull();
  });

  it("blocks on the older of two failures, then on the other once it is cancelled", async () => {
    await world([row(7, "failed"), row(5, "failed", { payload: { op: "status", title: "Primeiro" } })]);
    expect(await screen.findByText(/"Primeiro"/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    expect(await screen.findByText(/"Card 7"/)).toBeInTheDocument();
    expect(screen.getByText("1/2 · Falhou")).toBeInTheDocument();
  });

  it("opens the dialog for a change made offline, and retrying hides the card while it is pending", async () => {
    const { operations } = await world([row(1, "failed", { waitedForNetwork: true })]);
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText("Feito sem conexão")).toBeInTheDocument();
    expect(within(dialog).getByText('Erro ao atualizar o status de "Card 1"')).toBeInTheDocument();
    fireEvent.click(within(dialog).getByRole("button", { name: "Tentar novamente" }));
    expect(operations.retry).toHaveBeenCalledWith("a1");
    await waitFor(() => expect(screen.queryByText("0/1 · Falhou")).toBeNull());
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("offers no retry for a refusal the service would repeat, in the card or the dialog", async () => {
    await world([row(1, "failed", { permanent: true, waitedForNetwork: true, error: "No máximo 255 caracteres." })]);
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText('Não foi possível atualizar o status de "Card 1". No máximo 255 caracteres.')).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Tentar novamente" })).toBeNull();
    expect(within(dialog).getByRole("button", { name: "Cancelar" })).toBeInTheDocument();
  });
});
