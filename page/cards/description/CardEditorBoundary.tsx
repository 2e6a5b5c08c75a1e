// Keeps the rest of the task details working when the description editor
// fails to draw: the plain description shows in its place, with a way back.
import { Component, type ErrorInfo, type ReactNode } from "react";
import { i18n } from "../../core/translations";
import { Button } from "../../core/ui";

interface Props {
  /** Another card clears a failure. */
  resetKey: string | number;
  fallbackText: string | null | undefined;
  children: ReactNode;
}

interface State {
  failed: boolean;
  resetKey: string | number;
}

export class CardEditorBoundary extends Component<Props, State> {
  state: State = { failed: false, resetKey: this.props.resetKey };

  static getDerivedStateFromError(): Partial<State> {
    return { failed: true };
  }

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    return props.resetKey === state.resetKey ? null : { failed: false, resetKey: props.resetKey };
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    // the page has no error-reporting service: the log is where failures go
    console.error("[card-editor-boundary]", error, info.componentStack);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const text = (this.props.fallbackText ?? "").trim();
    return (
      <div data-slot="card-editor-fallback" className="flex flex-col items-start gap-2 py-2 text-sm">
        <p className="whitespace-pre-line">{text === "" ? "—" : text}</p>
        <Button type="button" variant="outline" size="sm" onClick={() => this.setState({ failed: false })}>
          {i18n.t("reload_editor", "Recarregar editor")}
        </Button>
      </div>
    );
  }
}
