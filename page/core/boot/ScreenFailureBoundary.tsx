import { Component, type ErrorInfo, type ReactNode } from "react";
import { i18n } from "../translations/translations";

/**
 * A module that could not be fetched (the network dropped while the page was
 * still loading its screens). Browsers remember a failed dynamic import for
 * the life of the document, so only a reload can try it again.
 */
export function isModuleLoadFailure(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error);
  return /dynamically imported module|Importing a module script failed|error loading dynamically imported module/i.test(message);
}

interface State {
  error: unknown;
}

/**
 * Stands in for the whole page when rendering it fails, so a failure never
 * leaves an empty window: it says whether the network was the cause and
 * offers a reload. It never reloads by itself: work still running in the
 * page (the outbox sending what was made offline) is not cut short.
 */
export class ScreenFailureBoundary extends Component<{ children: ReactNode; reload?: () => void }, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("The page could not be shown", error, info.componentStack);
  }

  private reload = () => {
    (this.props.reload ?? (() => window.location.reload()))();
  };

  render(): ReactNode {
    const { error } = this.state;
    if (error === null) return this.props.children;
    const offline = isModuleLoadFailure(error);
    return (
      <div data-slot="screen-failure" role="alert" className="fixed inset-0 flex flex-col items-center justify-center gap-4 bg-background p-6 text-center">
        <p className="max-w-md text-sm text-muted-foreground">
          {offline
            ? i18n.t("screen_load_failed_offline", "Sem conexão para carregar esta tela. Recarregue quando a rede voltar.")
            : i18n.t("screen_load_failed", "Não foi possível mostrar esta tela.")}
        </p>
        <button type="button" onClick={this.reload} className="rounded-md border px-4 py-2 text-sm font-medium hover:bg-muted">
          {i18n.t("reload_page", "Recarregar")}
        </button>
      </div>
    );
  }
}
