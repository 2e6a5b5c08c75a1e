export type UpdateStatus = "idle" | "checking" | "downloading" | "ready" | "installing" | "error";

export interface UpdateState {
  status: UpdateStatus;
  version: string | null;
  notes: string | null;
  progress: number;
  error: string | null;
  isCritical: boolean;
}

export const INITIAL_UPDATE_STATE: UpdateState = { status: "idle", version: null, notes: null, progress: 0, error: null, isCritical: false };

export type DownloadEvent = { event: "Started"; data: { contentLength?: number | null } } | { event: "Progress"; data: { chunkLength: number } } | { event: "Finished" };

/** An update the shell found; the shell keeps the package and checks its signature before installing. */
export interface FoundUpdate {
  version: string;
  notes: string | null;
  download(onEvent: (event: DownloadEvent) => void): Promise<void>;
  install(): Promise<void>;
}

export interface UpdaterDeps {
  installId(): Promise<string>;
  check(installId: string): Promise<FoundUpdate | null>;
  isCriticalRelease(version: string): Promise<boolean>;
  restart(): Promise<void>;
  log(level: "info" | "error", message: string): void;
}

const BUSY: ReadonlySet<UpdateStatus> = new Set(["downloading", "ready", "installing"]);
const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * The page's one update state: checks, downloads in the background, then
 * waits for a click, or installs and restarts at once when the release is
 * critical. Criticality only decides when to install; what is installed is
 * whatever the shell verified.
 */
export class DesktopUpdater {
  private state: UpdateState = INITIAL_UPDATE_STATE;
  private kept: FoundUpdate | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly deps: UpdaterDeps) {}

  get current(): UpdateState {
    return this.state;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(next: Partial<UpdateState>): void {
    this.state = { ...this.state, ...next };
    for (const listener of this.listeners) listener();
  }

  async checkAndDownload(): Promise<void> {
    const { log } = this.deps;
    if (BUSY.has(this.state.status) || this.state.status === "checking") {
      log("info", `[useDesktopUpdate] status atual e ${this.state.status}, abortando`);
      return;
    }
    try {
      this.set({ status: "checking", error: null });
      log("info", "[useDesktopUpdate] pegando installId");
      const id = await this.deps.installId();
      log("info", `[useDesktopUpdate] installId obtido: ${id.slice(0, 8)}...`);
      log("info", "[useDesktopUpdate] chamando check()");
      const update = await this.deps.check(id);
      if (!update) {
        log("info", "[useDesktopUpdate] check() retornou null (sem update)");
        this.kept = null;
        this.set(INITIAL_UPDATE_STATE);
        return;
      }
      log("info", `[useDesktopUpdate] update disponivel: ${update.version}`);
      const critical = await this.deps.isCriticalRelease(update.version);
      log("info", `[useDesktopUpdate] is_critical: ${critical}`);
      this.kept = update;
      this.set({ status: "downloading", version: update.version, notes: update.notes, progress: 0, error: null, isCritical: critical });

      let total = 0;
      let downloaded = 0;
      await update.download((event) => {
        if (event.event === "Started") {
          total = event.data.contentLength ?? 0;
          log("info", `[useDesktopUpdate] download started, size: ${total}`);
        } else if (event.event === "Progress") {
          downloaded += event.data.chunkLength;
          if (total > 0) this.set({ progress: Math.min(1, downloaded / total) });
        }
      });

      if (critical) {
        log("info", "[useDesktopUpdate] critico, aplicando automaticamente");
        this.set({ status: "installing", progress: 1 });
        await update.install();
        await this.deps.restart();
        return;
      }
      log("info", "[useDesktopUpdate] download concluido, status ready");
      this.set({ status: "ready", progress: 1 });
    } catch (error) {
      log("error", `[useDesktopUpdate] erro no checkAndDownload: ${messageOf(error)}`);
      this.set({ status: "error", error: messageOf(error) });
    }
  }

  async apply(): Promise<void> {
    const update = this.kept;
    if (!update || this.state.status === "installing") return;
    this.set({ status: "installing" });
    try {
      await update.install();
      await this.deps.restart();
    } catch (error) {
      this.deps.log("error", `[useDesktopUpdate] erro ao aplicar: ${messageOf(error)}`);
      this.set({ status: "error", error: messageOf(error) });
    }
  }
}
