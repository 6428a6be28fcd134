// PLACEHOLDER: replaced by the SDL back end work
int main() { return 0; }
