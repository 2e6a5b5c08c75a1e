// What every view of an environment shows at the right of its toolbar.
export { ViewToolbarActions, type ViewToolbarActionsProps } from "./ViewToolbarActions";
