import { Component, Suspense, type ErrorInfo, type ReactNode } from "react";
import { retryFailedLoads } from "./lazy-named";

interface State {
  failed: boolean;
}

/**
 * Around a part the page mounts in the background (a dialog host, a closed
 * panel) that draws nothing until it is opened: while its module loads, and
 * if it fails (the network dropped in the middle of the download), it draws
 * nothing, so the screen around it keeps working. Its next mount loads again
 * what failed.
 */
export class DeferredPart extends Component<{ children: ReactNode }, State> {
  state: State = { failed: false };

  constructor(props: { children: ReactNode }) {
    super(props);
    retryFailedLoads();
  }

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    // the page has no error-reporting service: the log is where failures go
    console.error("[deferred-part]", error, info.componentStack);
  }

  render(): ReactNode {
    if (this.state.failed) return null;
    return <Suspense fallback={null}>{this.props.children}</Suspense>;
  }
}
