import { useSupportWidget } from "./use-support-widget";

/** The root frame's host of the support chat. */
export function SupportWidget() {
  useSupportWidget();
  return null;
}
