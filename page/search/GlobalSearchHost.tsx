import { useEffect, useState } from "react";
import { registerFrameAction } from "../layout";
import { GlobalSearchDialog } from "./GlobalSearchDialog";

/** Mounted once in the company frame: Ctrl/Cmd+K and the top bar's search button toggle the dialog. */
export function GlobalSearchHost() {
  const [open, setOpen] = useState(false);
  useEffect(() => registerFrameAction("toggle-search", () => setOpen((now) => !now)), []);
  return <GlobalSearchDialog open={open} onOpenChange={setOpen} />;
}
